// The app's activity with the methods the native bridge calls; records each call.
package tw.test;

import java.util.Arrays;

public class RecordingActivity extends com.vantrel.engine.PlayerActivity {
    public static int installedCount;
    public static boolean installed;
    public static String country;
    public static String language;

    public void vibrate(long milliseconds) {
        Calls.record("vibrate", Long.toString(milliseconds));
    }

    public void openAppInGooglePlay(String id) {
        Calls.record("openAppInGooglePlay", Calls.text(id));
    }

    public void openAppInNookStore(String id) {
        Calls.record("openAppInNookStore", Calls.text(id));
    }

    public void openAppInAmazonStore(String id) {
        Calls.record("openAppInAmazonStore", Calls.text(id));
    }

    public void openAppInSamsungStore(String id) {
        Calls.record("openAppInSamsungStore", Calls.text(id));
    }

    public void openAppInFuhuStore(String id) {
        Calls.record("openAppInFuhuStore", Calls.text(id));
    }

    public void startAnotherAppAndFinishCurrent(String id) {
        Calls.record("startAnotherAppAndFinishCurrent", Calls.text(id));
    }

    public int getNumberOfInstalledApps(String[] ids) {
        Calls.record("getNumberOfInstalledApps", Arrays.toString(ids));
        return installedCount;
    }

    public boolean isInstalled(String id) {
        Calls.record("isInstalled", Calls.text(id));
        return installed;
    }

    public String getCountry() {
        Calls.record("getCountry", "");
        return country;
    }

    public String getLanguage() {
        Calls.record("getLanguage", "");
        return language;
    }
}
