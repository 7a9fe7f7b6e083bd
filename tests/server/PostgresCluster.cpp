// SPDX-License-Identifier: GPL-3.0-or-later
#include "PostgresCluster.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace kelvora::server::test {

namespace fs = std::filesystem;

// Builds a private PostgreSQL cluster by running its command-line tools through a shell, and
// removes it again at the end. Run puts the asUser_ prefix before a command and merges stderr into
// the output, so a failed step can be quoted in reason_. The constructor stops at the first
// failing step and sets conninfo_ last, so a filled conninfo_ means a running cluster.
std::string PostgresCluster::Run(const std::string& command, int* status) {
  std::string full = asUser_ + command + " 2>&1";
  std::FILE* p = popen(full.c_str(), "r");
  if (!p) {
    *status = -1;
    return "cannot run a shell";
  }
  std::string out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
  *status = pclose(p);
  return out;
}

PostgresCluster::PostgresCluster() {
  std::vector<fs::path> found;
  std::error_code ec;
  // With the error code, a missing folder gives an empty loop instead of an exception.
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec))
    if (fs::exists(entry.path() / "bin/initdb") && fs::exists(entry.path() / "bin/pg_ctl"))
      found.push_back(entry.path() / "bin");
  if (found.empty()) {
    reason_ = "PostgreSQL server binaries not found under /usr/lib/postgresql (Debian package postgresql)";
    return;
  }
  std::sort(found.begin(), found.end());
  bin_ = found.back().string();

  // mkdtemp writes the final name into this array, so it cannot be a string literal.
  char pattern[] = "/tmp/kvpg-XXXXXX";
  if (!mkdtemp(pattern)) {
    reason_ = "cannot make a temporary folder";
    return;
  }
  dir_ = pattern;
  if (geteuid() == 0) {
    // PostgreSQL refuses to run as root: hand the folder to the postgres user and run as it.
    if (std::system(("chown postgres: " + dir_ + " 2>/dev/null").c_str()) != 0) {
      reason_ = "running as root and there is no postgres user to run the cluster as";
      return;
    }
    asUser_ = "runuser -u postgres -- ";
  }
  int status = 0;
  std::string out = Run(bin_ + "/initdb -D " + dir_ + "/data -A trust -U kelvora -E UTF8 --no-sync --no-instructions", &status);
  if (status != 0) {
    reason_ = "initdb failed: " + out;
    return;
  }
  // -w returns once the server accepts connections, or fails after 30 seconds. Turning off syncing
  // gives up crash safety, which data this short-lived does not need.
  out = Run(bin_ + "/pg_ctl -D " + dir_ + "/data -l " + dir_ + "/log -w -t 30 -o \"-k " + dir_ +
                " -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off\" start",
            &status);
  if (status != 0) {
    reason_ = "pg_ctl start failed: " + out;
    return;
  }
  // A host that starts with a slash is taken by libpq as the socket's folder.
  conninfo_ = "host=" + dir_ + " user=kelvora dbname=postgres";
}

PostgresCluster::~PostgresCluster() {
  if (!dir_.empty()) {
    int status = 0;
    // Stopping comes before the removal, so no server is still using the files.
    if (!conninfo_.empty()) Run(bin_ + "/pg_ctl -D " + dir_ + "/data -m immediate -w stop", &status);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
}

std::string PostgresCluster::FreshDatabase() {
  // The counter keeps names apart within the cluster: kelvora_test_1, then kelvora_test_2.
  std::string name = "kelvora_test_" + std::to_string(++databases_);
  PGconn* conn = PQconnectdb(conninfo_.c_str());
  PQclear(PQexec(conn, ("CREATE DATABASE " + name).c_str()));
  PQfinish(conn);
  return "host=" + dir_ + " user=kelvora dbname=" + name;
}

}  // namespace kelvora::server::test
