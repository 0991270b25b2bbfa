// The smallest C++ program that prints one line: the yardstick for
// groove's peak memory.
#include <iostream>

int main() { std::cout << "one line\n"; }
