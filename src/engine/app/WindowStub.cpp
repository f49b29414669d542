// Placeholder until the window back end lands.
#include "engine/app/Window.h"

namespace engine {
// Empty but complete: unique_ptr can only delete a complete type, so this definition has to come
// before the destructor below.
struct Window::Impl {};
Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;
// Fails on every call; error may be null, and then the nullptr result alone tells the caller.
std::unique_ptr<Window> Window::open(const Options&, std::string* error) {
    if (error) *error = "the window is not built yet";
    return nullptr;
}
bool Window::pollEvents() { return false; }
double Window::frameSeconds() { return 1.0 / 60.0; }
void Window::present() {}
bool Window::saveScreenshot(const std::filesystem::path&, std::string* error) {
    if (error) *error = "the window is not built yet";
    return false;
}
bool renderSceneToPng(int, int, const std::filesystem::path&, std::string* error) {
    if (error) *error = "offscreen drawing is not built yet";
    return false;
}
}  // namespace engine
