#include "program/main/main_window.h"

int main() {
    return velquin::WinMain();
}
