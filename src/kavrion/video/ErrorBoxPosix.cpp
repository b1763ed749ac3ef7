// A native build has no message box: the facade's log line carries the text.
namespace kavrion::video {

void showErrorBox(const char*, const char*) {}

}  // namespace kavrion::video
