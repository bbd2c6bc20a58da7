#pragma once
// The one application object: owns the application state and drives start-up.
#include <QObject>

class App : public QObject {
    Q_OBJECT
public:
    App();
    ~App() override;

    // Fills the standard tables and the start-up state.
    virtual void InitProgram();
};

// The running application object (null before it is created).
App* app();
