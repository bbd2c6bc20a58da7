#pragma once
// A window's hold on the instrument session of the application it was made
// for: empty once that application is gone, so a window outliving it reads
// nothing freed.
#include "settings/AppInstrumentSession.h"
#include "settings/AppRunning.h"

#include <QObject>
#include <QPointer>

class WindowSession {
public:
    WindowSession() : app_(appObject()), session_(appInstrumentSession()) {}
    InstrumentSession* get() const { return app_.isNull() ? nullptr : session_; }
    InstrumentSession& operator*() const { return *get(); }
    InstrumentSession* operator->() const { return get(); }
    explicit operator bool() const { return !app_.isNull(); }

private:
    QPointer<QObject> app_;
    InstrumentSession* session_;
};
