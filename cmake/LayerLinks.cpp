// Linked with one layer's library whole and the layers below it: the build
// fails when the layer calls anything above it.
int main() { return 0; }
