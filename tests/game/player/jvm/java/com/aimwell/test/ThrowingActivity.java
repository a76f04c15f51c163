package com.aimwell.test;

import android.app.Activity;
import android.view.Window;

/** An activity whose window cannot be reached. */
public final class ThrowingActivity extends Activity {
  @Override
  public Window getWindow() {
    throw new IllegalStateException("no window yet");
  }

  /** The window the test looks at. */
  Window realWindow() {
    return super.getWindow();
  }
}
