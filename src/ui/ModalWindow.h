#pragma once
// The seam for a window of ours shown modally (a question that must be
// answered before work goes on): the caller waits until the window is hidden
// or closed. Tests install a stand-in that answers the window at once, so no
// test waits for a person.
#include <QWidget>

#include <functional>

// Shows `window` application-modal and returns once it is hidden, closed or
// destroyed. With a stand-in installed, calls it with the window instead.
void ShowModal(QWidget* window);

// Installs the stand-in; an empty function restores the real modal show.
void SetModalStandIn(std::function<void(QWidget*)> standIn);
