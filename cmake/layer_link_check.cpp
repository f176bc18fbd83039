// The empty program into which each layer's library is linked whole: it links only when the
// layer needs nothing but the layers that it may use.
int main() { return 0; }
