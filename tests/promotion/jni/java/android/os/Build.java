// Stands in for android.os.Build; the tests set the SDK level.
package android.os;

public class Build {
    public static class VERSION {
        public static int SDK_INT = 30;
    }
}
