#include "common/FailureText.h"

#include <new>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace {

constexpr std::string_view kError = "** Error ** ";

bool OutOfMemory(const std::exception& failure)
{
    // A container asked to grow past what it can address ran out of memory too.
    return dynamic_cast<const std::bad_alloc*>(&failure) || dynamic_cast<const std::length_error*>(&failure);
}

std::string Sentence(std::string text)
{
    if (!text.empty() && text.back() != '.')
        text += '.';
    if (!text.empty() && text.front() >= 'a' && text.front() <= 'z')
        text.front() = static_cast<char>(text.front() - 'a' + 'A');
    return text;
}

} // namespace

std::string FailureReason(const std::exception& failure)
{
    if (OutOfMemory(failure))
        return "There is not enough memory.";
    // A file-system or stream error: its code in the system's words, not the library's text.
    if (const auto* system = dynamic_cast<const std::system_error*>(&failure))
        return Sentence(system->code().message());
    // The application's own failures carry its words.
    if (dynamic_cast<const std::runtime_error*>(&failure)) {
        std::string own = failure.what();
        if (own.starts_with(kError))
            own.erase(0, kError.size());
        return Sentence(std::move(own));
    }
    return {};
}

std::string FailureText(const std::string& action, const std::exception& failure, const std::string& kept)
{
    std::string text;
    if (OutOfMemory(failure)) {
        text = std::string(kError) + "There is not enough memory to " + action + ".";
    } else if (const std::string own = failure.what();
               dynamic_cast<const std::runtime_error*>(&failure) && !dynamic_cast<const std::system_error*>(&failure)
               && own.starts_with(kError)) {
        text = Sentence(own);
    } else {
        text = std::string(kError) + "Unable to " + action + ".";
        if (const std::string reason = FailureReason(failure); !reason.empty())
            text += " " + reason;
    }
    if (!kept.empty())
        text += " " + kept;
    return text;
}
