package android.view;

/** Stand-in window with its top-level view. */
public class Window {
  private final View decorView = new View();

  public View getDecorView() {
    return decorView;
  }
}
