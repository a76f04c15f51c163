package com.aimwell.engine;

import android.app.Activity;

/**
 * The engine's Android-side player class: the game's activity stores itself in
 * {@code currentActivity} when it is created, and native code reads it from there.
 */
public final class AimwellPlayer {
  public static volatile Activity currentActivity;

  private AimwellPlayer() {}
}
