package com.aimwell.test;

import android.app.Activity;
import android.view.MotionEvent;
import android.view.View;
import android.view.Window;
import com.aimwell.engine.AimwellPlayer;
import java.util.concurrent.FutureTask;

/** Drives the stand-ins from the test: the current activity, events dispatched on the UI thread. */
public final class Stage {
  private static volatile boolean flooding;
  private static volatile long floodDispatched;
  private static volatile boolean floodLastTaken;

  private Stage() {}

  public static Activity newActivity(boolean throwing) {
    Activity a = throwing ? new ThrowingActivity() : new Activity();
    AimwellPlayer.currentActivity = a;
    return a;
  }

  public static void clearActivity() {
    AimwellPlayer.currentActivity = null;
  }

  private static Window windowOf(Activity a) {
    return a instanceof ThrowingActivity ? ((ThrowingActivity) a).realWindow() : a.getWindow();
  }

  /** Dispatches one event on the UI thread and returns whether it was taken. */
  public static boolean dispatch(Activity a, int source, float x, float y) throws Exception {
    View v = windowOf(a).getDecorView();
    FutureTask<Boolean> task = new FutureTask<>(() -> v.dispatchGenericMotionEvent(new MotionEvent(source, x, y)));
    a.runOnUiThread(task);
    return task.get();
  }

  /** Returns once everything posted to the UI thread before has run. */
  public static void drain(Activity a) throws Exception {
    FutureTask<Boolean> task = new FutureTask<>(() -> true);
    a.runOnUiThread(task);
    task.get();
  }

  public static String calls(Activity a) {
    View v = windowOf(a).getDecorView();
    synchronized (v.calls) {
      return String.join(",", v.calls);
    }
  }

  /** Keeps dispatching mouse events (x, y) on the UI thread until stopFlood. */
  public static void startFlood(Activity a, float x, float y) {
    View v = windowOf(a).getDecorView();
    flooding = true;
    floodDispatched = 0;
    a.runOnUiThread(() -> {
      while (flooding) {
        floodLastTaken = v.dispatchGenericMotionEvent(new MotionEvent(0x2002, x, y));
        floodDispatched = floodDispatched + 1;
      }
    });
  }

  public static long floodDispatched() {
    return floodDispatched;
  }

  /** Stops the flood and returns whether its last event was taken. */
  public static boolean stopFlood(Activity a) throws Exception {
    flooding = false;
    drain(a);
    return floodLastTaken;
  }
}
