// Stands in for the engine's player activity class: the app's current activity.
package com.vantrel.engine;

public class PlayerActivity extends android.app.Activity {
    public static android.app.Activity currentActivity;
}
