// What any start costs on this machine: a C++ program that prints one line and ends, linked
// as the game is (the C++ library loaded). The start-up benchmarks run it beside the game.
#include <iostream>

int main() {
    std::cout << "{}" << std::endl;
    return 0;
}
