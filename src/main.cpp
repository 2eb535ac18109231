#include "game/GameTypes.h"
#include "platform/app/App.h"

int main(int argc, char** argv) { return sc::runApp(argc, argv, sc::registerGameTypes); }
