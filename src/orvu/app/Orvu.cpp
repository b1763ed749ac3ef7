// The game library: its application and screens follow the engine.
namespace orvu {
int libraryVersion() { return 1; }
}
