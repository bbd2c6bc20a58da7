/*
 * Wraps Qt's event delivery so that a standard exception from a handler ends in a message box and
 * a false result.
 */
#include "app/ReportingApplication.h"

#include "common/ExceptionType.h"
#include "common/Platform.h"

#include <exception>
#include <new>

bool ReportingApplication::notify(QObject* receiver, QEvent* event)
{
    return DeliverReporting([&] { return QApplication::notify(receiver, event); });
}

bool DeliverReportingThrough(bool (*call)(const void*), const void* deliver)
{
    try {
        // bad_alloc derives from std::exception, so its handler must stand first to give the
        // memory message.
        return call(deliver);
    } catch (const std::bad_alloc&) {
        platform().MsgBox(kActionMemoryMessage);
    } catch (const std::exception& e) {
        platform().MsgBox("An exception of type " + ExceptionTypeName(e) + " was caught.");
    }
    return false;
}
