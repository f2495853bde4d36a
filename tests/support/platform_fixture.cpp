/*
 * Runs a Platform on the host a test supplies or, without one, on a headless host made from the
 * script, and collects its trace in memory. The trace stream outlives Stop and Start, so a restart
 * adds to the same text.
 */
#include "support/platform_fixture.h"

#include <cstdlib>

PlatformFixture::PlatformFixture(const PlatformOptions& given) : settings(given) {
    traceFile = open_memstream(&traceBuffer, &traceSize);
    Start();
}

PlatformFixture::~PlatformFixture() {
    Stop();
    // Closing writes the buffer for the last time; only then may it be freed, which open_memstream
    // leaves to the caller.
    std::fclose(traceFile);
    std::free(traceBuffer);
}

void PlatformFixture::Start() {
    if (settings.host == nullptr) {
        headless = HeadlessHost::FromText(settings.script);
    }
    PlatformConfig config;
    config.home = Home();
    config.display = settings.display;
    config.resources = settings.resources;
    config.instance = settings.instance;
    config.seed = settings.seed;
    config.random = settings.random;
    config.trace = traceFile;
    platform = std::make_unique<Platform>(settings.host != nullptr ? *settings.host : *headless, config);
}

void PlatformFixture::Stop() {
    // The platform goes first, as it was built on the host.
    platform.reset();
    headless.reset();
}

void PlatformFixture::Restart() {
    Stop();
    settings.script.clear();
    Start();
}

std::string PlatformFixture::Trace() {
    std::fflush(traceFile);
    return std::string(traceBuffer, traceSize);
}

std::vector<std::string> PlatformFixture::TraceLines() {
    std::vector<std::string> lines;
    const std::string text = Trace();
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}
