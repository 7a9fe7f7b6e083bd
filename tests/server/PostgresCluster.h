// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A throw-away PostgreSQL cluster for tests, made with Debian's initdb and pg_ctl in a temporary
// folder, listening on a Unix socket only. When the binaries are missing or the cluster cannot
// start, Available() is false and Reason() says why, so the caller can skip.
#include <string>

namespace kelvora::server::test {

class PostgresCluster {
public:
  PostgresCluster();
  ~PostgresCluster();
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  bool Available() const { return !conninfo_.empty(); }
  const std::string& Reason() const { return reason_; }
  /// libpq connection string of a fresh, empty database made for this call.
  std::string FreshDatabase();

private:
  std::string Run(const std::string& command, int* status);

  std::string dir_;
  std::string bin_;
  std::string conninfo_;
  std::string reason_;
  std::string asUser_;  ///< prefix that runs a command as the cluster's owner when we are root
  int databases_ = 0;
};

}  // namespace kelvora::server::test
