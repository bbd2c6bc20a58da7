#pragma once
// The program's application object. An exception that an event handler lets
// go (running out of memory, among others) would end the program and every
// open window's unsaved work; here it is shown as a message and the program
// goes on. Each operation still says what it could not do where it can.
#include <QApplication>

#include <functional>

class ReportingApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs `deliver` and gives its answer; an exception it lets go is shown in
// a message box, and the answer is false (the event was not handled).
bool DeliverReporting(const std::function<bool()>& deliver);

// The message for running out of memory in an operation without its own.
inline constexpr const char* kActionMemoryMessage = "** Error ** There is not enough memory to finish this action.";
