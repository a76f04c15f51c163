package android.view;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/** Stand-in view: records the listener and pointer-capture calls with the thread that made them. */
public class View {
  public interface OnGenericMotionListener {
    boolean onGenericMotion(View v, MotionEvent event);
  }

  /** "setOnGenericMotionListener@thread", "requestPointerCapture@thread", in call order. */
  public final List<String> calls = Collections.synchronizedList(new ArrayList<>());

  private volatile OnGenericMotionListener listener;

  public void setOnGenericMotionListener(OnGenericMotionListener l) {
    calls.add("setOnGenericMotionListener@" + Thread.currentThread().getName());
    listener = l;
  }

  public void requestPointerCapture() {
    calls.add("requestPointerCapture@" + Thread.currentThread().getName());
  }

  /** What the framework does with a generic motion event: the listener first; false when it does not take it. */
  public boolean dispatchGenericMotionEvent(MotionEvent event) {
    OnGenericMotionListener l = listener;
    return l != null && l.onGenericMotion(this, event);
  }
}
