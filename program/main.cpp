// Placeholder entry point until the application and its hosts exist.
#include <cstdio>

int main() {
    std::puts("CorvaneCtrl: the application is not built yet.");
    return 0;
}
