#include <cstdio>

int main()
{
    std::puts("ポロッタ: the desktop window arrives with the main frame; "
              "until then play a scripted round with: porotta-tool round SCRIPT");
    return 0;
}
