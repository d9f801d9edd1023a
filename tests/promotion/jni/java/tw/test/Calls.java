// The record of calls the stand-ins saw, and the set-up the test program drives. Text
// crosses to and from the test as UTF-8 bytes through Java's own codec, so the checks do
// not rest on the bridge's string conversion.
package tw.test;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;

public final class Calls {
    private static final ArrayList<String> calls = new ArrayList<>();
    private static String lastStringCodePoints = "";
    private static String throwMember;
    private static String throwClass;
    private static String throwMessage;

    private Calls() {}

    public static void reset(boolean withActivity) {
        calls.clear();
        lastStringCodePoints = "";
        throwMember = null;
        android.os.Build.VERSION.SDK_INT = 30;
        android.os.StatFs.availableBlocks = 1000;
        android.os.StatFs.blockSize = 4096;
        RecordingActivity.installedCount = 0;
        RecordingActivity.installed = false;
        RecordingActivity.country = "US";
        RecordingActivity.language = "en";
        com.vantrel.engine.PlayerActivity.currentActivity =
                withActivity ? new RecordingActivity() : null;
    }

    public static void setSdk(int sdk) {
        android.os.Build.VERSION.SDK_INT = sdk;
    }

    public static void setStatFs(long blocks, long size) {
        android.os.StatFs.availableBlocks = blocks;
        android.os.StatFs.blockSize = size;
    }

    public static void setInstalled(int count, boolean installed) {
        RecordingActivity.installedCount = count;
        RecordingActivity.installed = installed;
    }

    public static void setLocale(byte[] country, byte[] language) {
        RecordingActivity.country = country == null ? null : utf8(country);
        RecordingActivity.language = language == null ? null : utf8(language);
    }

    public static void throwOnce(String member, String javaClass, byte[] message) {
        throwMember = member;
        throwClass = javaClass;
        throwMessage = utf8(message);
    }

    public static byte[] recorded() {
        return String.join("\n", calls).getBytes(StandardCharsets.UTF_8);
    }

    public static int count() {
        return calls.size();
    }

    public static byte[] codePoints() {
        return lastStringCodePoints.getBytes(StandardCharsets.UTF_8);
    }

    // A String argument as it arrived; notes its code points.
    public static String text(String s) {
        StringBuilder points = new StringBuilder();
        s.codePoints().forEach(c -> {
            if (points.length() > 0) points.append(' ');
            points.append(String.format("U+%04X", c));
        });
        lastStringCodePoints = points.toString();
        return s;
    }

    public static void record(String member, String args) {
        calls.add(member + "(" + args + ")");
        if (member.equals(throwMember)) {
            throwMember = null;
            RuntimeException e;
            try {
                e = (RuntimeException) Class.forName(throwClass)
                        .getConstructor(String.class).newInstance(throwMessage);
            } catch (ReflectiveOperationException x) {
                throw new IllegalStateException(x);
            }
            throw e;
        }
    }

    private static String utf8(byte[] bytes) {
        return new String(bytes, StandardCharsets.UTF_8);
    }
}
