// What inflating the image costs a program's start: the 60 KB prose document written twice
// from the same native stub, once as selfdoc-pack writes it (the image deflated, inflated in
// place at start-up) and once with the image stored as it is (what every program was before
// images were deflated), each started with --help (which unpacks the image, then answers)
// many times, the two interleaved. Prints each one's median wall time from fork to exit and
// the difference against the goal of 1 ms.
//
//   selfdoc-startup --stub build/stubs/selfdoc-stub-linux-x86_64 [--runs 301] [--dir DIR]
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_document.h"
#include "image/document_image.h"
#include "pack/elf_stub.h"
#include "pack/image_packing.h"

extern char** environ;

namespace selfdoc::bench {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string argument(int argc, char** argv, const std::string& name, const std::string& fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == name) {
            return argv[i + 1];
        }
    }
    return fallback;
}

void writeProgram(const std::string& path, const Bytes& stub, const TitleText& title,
                  const Bytes& stored) {
    const auto program = patchElfStub(stub, title, stored);
    if (const auto* error = std::get_if<PackError>(&program)) {
        std::fprintf(stderr, "selfdoc-startup: %s\n", error->message.c_str());
        std::exit(1);
    }
    const auto& bytes = std::get<Bytes>(program);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    chmod(path.c_str(), 0755);
}

// One run of `path --help`, its output to /dev/null: microseconds from spawn to exit.
double runOnce(const std::string& path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("--help"), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "selfdoc-startup: %s --help failed\n", path.c_str());
        std::exit(1);
    }
    return std::chrono::duration<double, std::micro>(end - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace
}  // namespace selfdoc::bench

int main(int argc, char** argv) {
    using namespace selfdoc;
    using namespace selfdoc::bench;
    const std::string stubPath = argument(argc, argv, "--stub", "");
    const int runs = std::max(1, std::atoi(argument(argc, argv, "--runs", "301").c_str()));
    const std::string dir = argument(argc, argv, "--dir", "/tmp/selfdoc-startup");
    std::ifstream in(stubPath, std::ios::binary);
    if (stubPath.empty() || !in) {
        std::fprintf(stderr, "usage: selfdoc-startup --stub STUB [--runs N] [--dir DIR]\n");
        return 2;
    }
    const Bytes stub((std::istreambuf_iterator<char>(in)), {});
    mkdir(dir.c_str(), 0755);
    const Bytes image = layoutImage(storedForm(proseDocumentUtf8()));
    const TitleText title = titleText("Start-up benchmark");
    const std::string packed = dir + "/deflated", plain = dir + "/plain";
    const Bytes deflatedImage = packedRegionImage(image);
    writeProgram(packed, stub, title, deflatedImage);
    writeProgram(plain, stub, title, plainRegionImage(image));

    std::vector<double> packedTimes, plainTimes;
    for (int run = 0; run < runs; ++run) {
        packedTimes.push_back(runOnce(packed));
        plainTimes.push_back(runOnce(plain));
    }
    const double difference = median(packedTimes) - median(plainTimes);
    std::printf("60 KB prose document, image %zu bytes, deflated %zu; %d runs each of --help\n",
                image.size(), deflatedImage.size(), runs);
    std::printf("%-26s %10.0f us median\n", "image stored as it is", median(plainTimes));
    std::printf("%-26s %10.0f us median\n", "image deflated", median(packedTimes));
    std::printf("difference %.0f us: %s the goal of 1000 us\n", difference,
                difference <= 1000 ? "within" : "OVER");
    return 0;
}
