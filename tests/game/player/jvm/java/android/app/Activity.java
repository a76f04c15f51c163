package android.app;

import android.view.Window;
import java.util.concurrent.LinkedBlockingQueue;

/** Stand-in activity: one window, and a "UI" thread of its own that runs posted runnables in order. */
public class Activity {
  private final Window window = new Window();
  private final LinkedBlockingQueue<Runnable> queue = new LinkedBlockingQueue<>();
  private final Thread uiThread;

  public Activity() {
    uiThread = new Thread(this::loop, "ui");
    uiThread.setDaemon(true);
    uiThread.start();
  }

  private void loop() {
    while (true) {
      Runnable next;
      try {
        next = queue.take();
      } catch (InterruptedException e) {
        return;
      }
      next.run();
    }
  }

  public Window getWindow() {
    return window;
  }

  /** Runs at once on the UI thread, else queues for it. */
  public final void runOnUiThread(Runnable action) {
    if (Thread.currentThread() == uiThread) {
      action.run();
    } else {
      queue.add(action);
    }
  }
}
