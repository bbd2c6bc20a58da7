#pragma once
// Hands the toolkit and the shared widgets what they may not include
// themselves: the application's menu bar for every window, the front
// collection window's page setup for the graphs' printing, the application's
// monitor profile for the colour patches, and the makers of the form kinds
// that live above the toolkit. The application calls it when it starts (the
// window tests once before theirs); calling it again changes nothing.
void ConnectToolkit();
