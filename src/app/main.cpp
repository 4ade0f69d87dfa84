#include "app/UnitQuorvel.h"

int main(int, char** argv) {
    return RunQuorvel(argv[0]);
}
