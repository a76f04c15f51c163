package android.view;

/** Stand-in motion event: a source and the relative X (27) and Y (28) axes. */
public final class MotionEvent {
  private final int source;
  private final float relativeX;
  private final float relativeY;

  public MotionEvent(int source, float relativeX, float relativeY) {
    this.source = source;
    this.relativeX = relativeX;
    this.relativeY = relativeY;
  }

  public int getSource() {
    return source;
  }

  public float getAxisValue(int axis) {
    if (axis == 27) return relativeX;
    if (axis == 28) return relativeY;
    return 0f;
  }
}
