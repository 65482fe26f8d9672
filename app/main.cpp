#include <cstdio>

int main()
{
    std::puts("Il Gioco dell'Ombrastro: the windows are not built yet.");
    return 0;
}
