/*
 * Hands control to WinMain and returns its result as exit code.
 */
#include "program/platform/main_window.h"

int main() {
    return velquin::WinMain();
}
