// Stands in for the Android activity base class in a desktop JVM.
package android.app;

public class Activity {}
