#include "app/src/program/program_main.hpp"

int main(int argc, char** argv) { return nembra::app::program_main(argc, argv); }
