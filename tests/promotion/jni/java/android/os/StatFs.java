// Stands in for android.os.StatFs: answers what the test set and records each call.
package android.os;

import tw.test.Calls;

public class StatFs {
    public static long availableBlocks = 1000;
    public static long blockSize = 4096;

    public StatFs(String path) {
        Calls.record("StatFs", Calls.text(path));
    }

    public long getAvailableBlocksLong() {
        Calls.record("getAvailableBlocksLong", "");
        return availableBlocks;
    }

    public long getBlockSizeLong() {
        Calls.record("getBlockSizeLong", "");
        return blockSize;
    }

    public int getAvailableBlocks() {
        Calls.record("getAvailableBlocks", "");
        return (int) availableBlocks;
    }

    public int getBlockSize() {
        Calls.record("getBlockSize", "");
        return (int) blockSize;
    }
}
