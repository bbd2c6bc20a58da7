#pragma once
// Whether there is a running application, for windows that read no setting
// themselves and only need to know the application is there.
class QObject;

// True while an application object's settings are the running ones.
bool AppRunning();
// The running application object as a QObject (to tell when it is gone), or null.
QObject* appObject();
