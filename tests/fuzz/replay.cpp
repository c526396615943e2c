// Replays fuzz inputs through the fuzz targets' entry functions:
//   fuzz_replay <target> <file or folder>...
// Every file (folders: every file in them, in name order) is given to the
// target once. A crash or a sanitizer report ends the program; a missing
// folder holds no inputs.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#define FUZZ_TARGET(name) int fuzz_##name(const uint8_t* data, size_t size);
#include "fuzztable.inc"
#undef FUZZ_TARGET

namespace {

struct Target {
    const char* name;
    int (*entry)(const uint8_t*, size_t);
};

const Target kTargets[] = {
#define FUZZ_TARGET(name) { #name, fuzz_##name },
#include "fuzztable.inc"
#undef FUZZ_TARGET
};

int replayFile(const Target& target, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qUtf8Printable(path));
        return 1;
    }
    const QByteArray data = file.readAll();
    std::printf("%s: %s (%lld bytes)\n", target.name, qUtf8Printable(path),
        static_cast<long long>(data.size()));
    std::fflush(stdout);
    target.entry(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const Target* target = nullptr;
    for (const Target& t : kTargets)
        if (argc > 1 && std::strcmp(argv[1], t.name) == 0)
            target = &t;
    if (!target) {
        std::fprintf(stderr, "usage: fuzz_replay <target> <file or folder>...\ntargets:");
        for (const Target& t : kTargets)
            std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    int failures = 0;
    int inputs = 0;
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // Absolute paths: an entry function may change the working directory.
        const QFileInfo info(arg);
        if (info.isDir()) {
            const QDir dir(info.absoluteFilePath());
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
                failures += replayFile(*target, dir.absoluteFilePath(name));
                ++inputs;
            }
        } else if (info.exists()) {
            failures += replayFile(*target, info.absoluteFilePath());
            ++inputs;
        }
    }
    std::printf("%s: %d inputs replayed\n", target->name, inputs);
    return failures == 0 ? 0 : 1;
}
