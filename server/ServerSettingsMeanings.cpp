// SPDX-License-Identifier: GPL-3.0-or-later
// What each server setting means, for the manual page and --list-settings. Every key of the
// settings table needs a line here (a test holds them together).
#include <map>
#include <string>

#include "server/ServerSettings.h"

namespace kelvora::server {

// Looks up the one-sentence explanation of a setting by its key, in lower case as the settings
// file spells it. Describe calls it once per row of the settings table and puts the result beside
// the kind, range and default that it works out itself, so the sentences need not give those.
// Nothing here checks the table against the keys: a setting without a line yields an empty text
// instead of an error, and a line whose key no longer exists is simply never asked for by
// Describe.
std::string ServerSettings::Meaning(const std::string& key) {
  // The map is built on the first call and kept for the life of the program; the language makes
  // that first construction happen once even with several threads, and afterwards it is only read.
  // The order of the lines has no effect, since Describe follows the settings table. A key entered
  // twice does not fail to compile: the map keeps just one of the two lines. Some sentences repeat
  // facts that the code fixes elsewhere, such as kelvora.db, outbox, mode 0600 and the 16
  // characters of a code key, so a change there needs one here.
  static const std::map<std::string, std::string> meanings = {
      {"bind", "Address to listen on; 0.0.0.0 or :: for every interface."},
      {"port", "TCP port to listen on; 0 picks a free one (its number is logged)."},
      {"data_dir", "Folder of the SQLite database, the mail outbox and a development code key."},
      {"sqlite_path", "The SQLite database file; empty: kelvora.db in data_dir."},
      {"database_url", "A libpq connection string (postgresql://user@host/db); when set, PostgreSQL "
                       "replaces SQLite and several servers may share it."},
      {"salt", "The checksum salt shared with the game (7 characters); requests whose checksum does "
               "not match it are refused. The game's account.checksum_salt must be the same; the built-in "
               "one is accepted only with development."},
      {"app_id", "The game's identifier in the account requests."},
      {"code_key", "Key of the stored code hashes (at least 16 characters); better kept in code_key_file."},
      {"code_key_file", "File holding the code key, readable by the server's user only (mode 0600)."},
      {"development", "A developer's machine: the built-in salt is accepted and a code key is made in data_dir."},
      {"log_file", "File to log to, reopened on SIGHUP; empty: standard error (the journal under systemd)."},
      {"max_connections_per_client", "Open connections allowed from one peer address."},
      {"connection_reserve", "Connections of max_connections kept for peers that have none open."},
      {"first_request_timeout_seconds", "Time a new connection has to send its first request."},
      {"log_interval_seconds", "Refusals and repeated warnings are summed up in one line this often."},
      {"trusted_proxies", "Addresses or CIDR ranges of reverse proxies whose X-Forwarded-For is believed, "
                          "separated by commas or spaces."},
      {"proxy_header", "The one header the trusted proxies write the client's address in: X-Forwarded-For or "
                       "Forwarded."},
      {"ipv6_client_prefix", "IPv6 clients in one network of this prefix length count as one client for the limits."},
      {"tls_certificate_file", "With tls_key_file: serve HTTPS with this PEM certificate chain (reloaded on SIGHUP)."},
      {"tls_key_file", "The PEM private key of tls_certificate_file."},
      {"db_wait_seconds", "Longest a request waits for the database before it is answered 503."},
      {"group_commit_max", "Writes committed together on SQLite; 1 commits each alone."},
      {"mail_threads", "Threads that send the code mails."},
      {"mail_queue_limit", "Code mails waiting to be sent; beyond that a request is answered 503."},
      {"code_tries_total", "Wrong tries on one code from all clients together before it is void."},
      {"code_requests_per_address_total", "Codes mailed to one address per rate window, all clients together."},
      {"otp_requests_per_client", "Code checks from one client address per rate window."},
      {"unlink_requests_per_client", "Unlink requests from one client address per rate window."},
      {"smtp_url", "Mail relay for the code mails, smtp://host[:port] or smtps://host[:port]; empty: "
                   "mails are written to the outbox folder."},
      {"smtp_user", "User name at the mail relay."},
      {"smtp_password", "Password at the mail relay."},
      {"mail_from", "Sender address of the code mails."},
      {"outbox_dir", "Folder of the mails when no relay is set; empty: outbox in data_dir."},
      {"mail_to_outbox", "With no smtp_url: write the code mails into the outbox folder (in clear) rather than "
                         "refuse to start."},
      {"ads_file", "The in-house ads list (JSON); its pictures sit in pictures/ beside it. Empty: the "
                   "installed list."},
      {"web_root", "Folder of the packaged web game, served under /play/; empty: not served."},
      {"public_base_url", "This server's address as the game sees it, for the ads' picture links; empty: "
                          "http://bind:port."},
      {"io_threads", "Threads that serve the connections."},
      {"db_threads", "Threads that run the database work."},
      {"db_queue_limit", "Database jobs waiting; beyond that requests are answered 503."},
      {"max_connections", "Open connections in all; beyond that new ones are closed at once."},
      {"max_body_bytes", "Largest request body accepted."},
      {"request_timeout_seconds", "Time to receive a whole request, idle keep-alive time included."},
      {"write_timeout_seconds", "Time to send a whole reply."},
      {"shutdown_grace_seconds", "On SIGTERM, time for the requests in flight to finish."},
      {"access_log", "Log one line per request."},
      {"code_ttl_seconds", "How long a mailed code stays valid."},
      {"code_max_tries", "Wrong tries on one code from one client before it is void."},
      {"code_requests_per_address", "Codes one client may have mailed to one address per rate window."},
      {"code_requests_per_client", "Mail and registration requests from one client address per rate window."},
      {"rate_window_seconds", "The window of the per-client and per-address limits."},
      {"max_future_skew_seconds", "Progress time stamps further ahead than this are taken as now."},
  };
  // find is used because operator[] would not compile on a const map, and at would throw for an
  // unknown key. The match is exact, so "PORT" or "KELVORA_SERVER_PORT" finds nothing while "port"
  // does.
  auto it = meanings.find(key);
  // The result is a copy, so the caller may change or move it without touching the shared map. An
  // empty text can only mean an unknown key as long as no line above has an empty sentence.
  return it == meanings.end() ? std::string() : it->second;
}

}  // namespace kelvora::server
