#pragma once
// The program's application object. An exception that an event handler lets
// go (running out of memory, among others) would end the program and every
// open window's unsaved work; here it is shown as a message and the program
// goes on. Each operation still says what it could not do where it can.
#include <QApplication>

class ReportingApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs `deliver` and gives its answer; an exception it lets go is shown in
// a message box, and the answer is false (the event was not handled). Every
// event passes here: the callable is called where it lies, never copied into
// a std::function (which would take a block of the heap for each event).
bool DeliverReportingThrough(bool (*call)(const void*), const void* deliver);
template <class Deliver>
bool DeliverReporting(const Deliver& deliver)
{
    return DeliverReportingThrough([](const void* d) { return static_cast<bool>((*static_cast<const Deliver*>(d))()); },
                                   &deliver);
}

// The message for running out of memory in an operation without its own.
inline constexpr const char* kActionMemoryMessage = "** Error ** There is not enough memory to finish this action.";
