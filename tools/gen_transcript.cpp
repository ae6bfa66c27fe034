// Placeholder until the transcript generator lands.
int main() { return 0; }
