// Entry point of the wheelhaven executable.
int main() { return 0; }
