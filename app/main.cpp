#include <cstdio>

int main() { std::puts("aimwell"); return 0; }
