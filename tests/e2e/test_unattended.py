"""Unattended runs against the scripted TDS server: what it receives, what the log and the
terminal show, and how the command line is read."""
import contextlib
import os
import pty
import re
import shlex
import shutil
import signal
import sys
import time
import unittest

sys.dont_write_bytecode = True
from harness import (CHECK, INTERRUPTED_NOT_PLAYED, OK, QI, STATE, VelmarTestCase,  # noqa: E402
                     summary)

USAGE = r"velmar - Usage\n(.+\n){14}"
BEGIN, COMMIT, ROLLBACK = "begin transaction", "commit transaction", "rollback transaction"
NO_DISPLAY = r"velmar: le mode fenêtre a besoin d'un affichage \(DISPLAY ou WAYLAND_DISPLAY\)\n"
NOT_INSTALLED = r"velmar: le mode fenêtre n'est pas installé \(paquet velmar-gui\)\n"


def drain(fd):
    screen = b""
    with contextlib.suppress(OSError):  # EIO once the terminal's last writer has gone
        while chunk := os.read(fd, 4096):
            screen += chunk
    os.close(fd)
    return screen.decode("utf-8")


class UnattendedLoad(VelmarTestCase):
    def test_folder_with_go_lines_transactions_and_encodings(self):
        text, latin = "select N'é€ü 😀'\r\n", "select 'é€ü'\r\n"
        long = "".join(f"insert into t values ({i}) -- n°{i}\r\n" for i in range(3000))
        files = {
            # A GO line's comment is in no batch: two batches, then a line end.
            "1_usp_cmt.sql": "CREATE PROCEDURE dbo.usp_Cmt AS SELECT 1\nGO -- fin de la proc\n"
                             "GRANT EXECUTE ON dbo.usp_Cmt TO public\nGO\n",
            "2_open.sql": "begin tran\r\ninsert into t values (1)\r\n",
            "3_after.SQL": "insert into t values (2)\r\n",
            "4_commit.sql": "begin transaction\r\nGO\r\ninsert into t values (3)\r\nGO\r\ncommit",
            # The error follows other results: each must be read for it to be seen.
            "5_bad.sql": "print 'x'\r\nselect 1\r\nselect 2\r\nraiserror('boom', 16, 1)\r\n",
            "6_long.sql": long, "7_u16le.sql": b"\xff\xfe" + text.encode("utf-16-le"),
            "8_w1252.sql": latin.encode("cp1252"), "notes.txt": "x"}
        for name, content in files.items():
            self.write("src/" + name, content)
        # -A 0 sends today's batches, exactly.
        self.assertEqual(1, self.velmar(transaction="0")[0])
        self.assertEqual([self.header(), ("1_usp_cmt.sql", OK),
                          ("2_open.sql", "Transaction laissée ouverte par le script : annulée."),
                          ("3_after.SQL", OK), ("4_commit.sql", OK),
                          ("5_bad.sql", "[FreeTDS][SQL Server]boom"), ("6_long.sql", OK),
                          ("7_u16le.sql", OK), ("8_w1252.sql", OK), summary(8, 6, 2)],
                         self.log_entries())
        self.assertEqual([QI, "CREATE PROCEDURE dbo.usp_Cmt AS SELECT 1\n",
                          "\nGRANT EXECUTE ON dbo.usp_Cmt TO public\n", "\n",
                          "begin tran\r\ninsert into t values (1)\r\n", "rollback transaction",
                          "insert into t values (2)\r\n", "begin transaction\r\n",
                          "\r\ninsert into t values (3)\r\n", "\r\ncommit", files["5_bad.sql"],
                          long, text, latin], self.batches())
        self.assertEqual(9, [e["text"] for e in self.journal("batch")].count(STATE))

    def test_one_transaction_per_script(self):
        scripts = [  # (name, text, batches sent, outcome)
            ("1_failing.sql", "insert into t values (1)\r\nGO\r\nraiserror('boom', 16, 1)\r\nGO\r\n"
             "insert into t values (3)\r\n",
             [BEGIN, "insert into t values (1)\r\n", CHECK, "\r\nraiserror('boom', 16, 1)\r\n",
              ROLLBACK], "[FreeTDS][SQL Server]boom"),
            ("2_commits.sql", "insert into t values (4)\r\nGO\r\ncommit\r\nGO\r\nselect 6\r\n",
             [BEGIN, "insert into t values (4)\r\n", CHECK, "\r\ncommit\r\n", CHECK],
             "La transaction du script a été terminée par le script lui-même (lot 2) : la suite "
             "du script n'a pas été jouée."),
            ("3_open.sql", "begin tran\r\ninsert into t values (7)\r\n",
             [BEGIN, "begin tran\r\ninsert into t values (7)\r\n", CHECK, ROLLBACK],
             "Transaction laissée ouverte par le script : annulée."),
            ("4_opted_out.sql", "\ufeff\t-- Velmar:SANS transaction \r\ncreate database Archive\r\n",
             ["\t-- Velmar:SANS transaction \r\ncreate database Archive\r\n"], OK),
            ("5_loaded.sql", "insert into t values (8)\r\n",
             [BEGIN, "insert into t values (8)\r\n", CHECK, COMMIT], OK)]
        for name, text, _, _ in scripts:
            self.write("src/" + name, text)
        self.assertEqual(1, self.velmar(transaction="1")[0])
        self.assertEqual([self.header(transaction=True),
                          *[(name, outcome) for name, _, _, outcome in scripts],
                          summary(5, 2, 3)], self.log_entries())
        self.assertEqual([QI, *[b for _, _, batches, _ in scripts for b in batches]],
                         self.batches())

    def test_each_script_starts_where_the_run_began(self):
        self.start_server("--databases", "master,Sa]les")
        scripts = [  # (name, batches, what the check after it puts back)
            ("1_generated.sql", ["USE [Sa]]les]\r\n", "\r\nSET ANSI_NULLS ON\r\n",
                                 "\r\nSET QUOTED_IDENTIFIER ON\r\n",
                                 "\r\nCREATE PROCEDURE p AS SELECT 1\r\n", "\r\n"], [QI]),
            ("2_quoted.sql", ['insert into t values ("texte")\r\n'], []),
            ("3_master.sql", ["use master\r\n"], ["use [Sa]]les]"]),
            ("4_create.sql", ["create table t2 (n int)\r\n"], []),
            ("5_implicit.sql", ["set implicit_transactions on\r\n"],
             ["set implicit_transactions off"]),
            ("6_insert.sql", ["insert into t values (6)\r\n"], [])]
        for name, batches, _ in scripts:
            self.write("src/" + name, "GO".join(batches))
        self.assertEqual((0, ""), self.velmar(database="Sa]les"))
        self.assertEqual([self.header("Sa]les"), *[(name, OK) for name, _, _ in scripts],
                          summary(6, 6, 0)], self.log_entries())
        # The database each batch started in.
        sent = [(QI, "Sa]les"), (STATE, "Sa]les")]
        for name, batches, restore in scripts:
            after = "master" if name == "3_master.sql" else "Sa]les"
            sent += [(b, "Sa]les") for b in batches] + [(b, after) for b in [STATE, *restore]]
        self.assertEqual(sent, [(e["text"], e["database"]) for e in self.journal("batch")])
        self.assertEqual([], self.journal("tran"))

    def test_sqlcmd_mode_on_a_server_named_by_its_freetds_section(self):
        # Only the section knows the test server's port: the load reaches it through the driver
        # reading the section, and the log shows the name as given.
        host, port = self.server.split(",")
        self.write("freetds.conf", f"[Velmar_Test]\n\thost = {host}\n\tport = {port}\n")
        self.server = "velmar_test"
        files = {  # as database projects generate them, the procedure in a subfolder
            "1_publish.sql": "/*\r\nScript de déploiement pour Ventes\r\n*/\r\nGO\r\n"
                             ":setvar DatabaseName \"Ventes\"\r\n:on error exit\r\nGO\r\n"
                             "USE [$(DatabaseName)];\r\nGO\r\n:r sub/proc.sql\r\nGO\r\n",
            "sub/proc.sql": "CREATE PROCEDURE dbo.usp_Archive AS SELECT N'$(DatabaseName)'\r\n",
            "2_undefined.sql": "select 1\r\nGO\r\nselect * from [$(ArchiveDb)].dbo.Ventes\r\n"}
        for name, content in files.items():
            self.write("src/" + name, content)
        self.assertEqual((1, ""), self.velmar(extra=("-v", "databasename=Demo"),
                                              env={"FREETDSCONF": self.path("freetds.conf")}))
        self.assertEqual([self.header(), ("1_publish.sql", OK), (
            "2_undefined.sql", "La variable de script 'ArchiveDb' n'est pas définie (ligne 3)."),
            summary(2, 1, 1)], self.log_entries())
        self.assertEqual([(QI, "Sales"), ("/*\r\nScript de déploiement pour Ventes\r\n*/\r\n", "Sales"),
                          ("\r\n", "Sales"), ("\r\nUSE [Demo];\r\n", "Sales"),
                          ("\r\nCREATE PROCEDURE dbo.usp_Archive AS SELECT N'Demo'\r\n", "Demo"),
                          ("\r\n", "Demo"), ("use [Sales]", "Demo")],
                         [(e["text"], e["database"]) for e in self.journal("batch")
                          if e["text"] != STATE])

    def test_command_line(self):
        self.write("src/a.sql", "select 1\r\n")
        good = ["-E", "1", "-U", "sa", "-P", "secret", "-S", self.server, "-B", "Sales",
                "-D", "src", "-L", "run.log"]
        no_p = good[:4] + good[6:]
        # A copy of the binary without the window library, which is looked for beside it.
        bare = self.path("bin", "velmar")
        os.makedirs(os.path.dirname(bare))
        shutil.copy(os.environ["VELMAR_BIN"], bare)
        refused = [("missing -L", good[:-2], {}, USAGE), ("-?", ["-?"] + good, {}, USAGE),
                   ("-E 1.5", ["-E", "1.5"] + good[2:], {}, USAGE),
                   ("-A 2", good + ["-A", "2"], {}, USAGE),
                   ("no -P, no variable", no_p, {}, USAGE),
                   ("no -P, variable empty", no_p, {"env": {"VELMAR_PASSWORD": ""}}, USAGE),
                   ("-T negative", good + ["-T", "-1"], {}, USAGE),
                   ("-R naming the log", good + ["-R", "./run.log"], {},
                    r"velmar: le rapport \(-R\) ne peut pas être le fichier de log \(-L\)\n"),
                   # A refused line shows the usage, then tries it in a window.
                   ("-? on an unreachable display", ["-?"], {"display": ":97"}, USAGE + NO_DISPLAY),
                   ("-? without window library", ["-?"], {"display": ":97", "binary": bare}, USAGE),
                   ("no display", [], {}, NO_DISPLAY + USAGE),
                   ("unreachable display", [], {"display": ":97"}, NO_DISPLAY + USAGE),
                   ("no window library", [], {"display": ":97", "binary": bare},
                    NOT_INSTALLED + USAGE)]
        for label, args, how, expected in refused:
            with self.subTest(label):
                status, err = self.run_raw(*args, **how)
                self.assertEqual(2, status, err)
                # Qt's own warnings about the display aside.
                self.assertRegex(re.sub(r"(?m)^qt\.qpa\..*\n", "", err), rf"\A{expected}\Z")
        self.assertEqual(([], []), (self.log_entries(), self.journal("login")))
        # The password from the variable, or -P's over it; no window library needed.
        for args, password in (no_p, "secret"), (good, "wrong"):
            self.assertEqual((0, ""), self.run_raw(*args, env={"VELMAR_PASSWORD": password},
                                                   binary=bare))
        self.assertEqual(2 * [self.header(), ("a.sql", OK), summary(1, 1, 0)], self.log_entries())

    def test_progress_on_a_terminal_only(self):
        for name, text in ("a", "select 1"), ("b", "raiserror('boom', 16, 1)"), ("c", "select 3"):
            self.write(f"src/{name}.sql", text)
        terminal, attached = pty.openpty()
        status, _ = self.velmar(error="0", log="tty.log", stderr=attached)
        os.close(attached)
        screen = re.sub(r"\d+h\d+m\d+s", "<elapsed>", drain(terminal))
        self.assertEqual(1, status)
        # The terminal turns each line feed into CR LF.
        # A rejected script goes above the progress line, over it (<elapsed> is 3 longer).
        done = f"1/3 [{'#' * 10}{'.' * 20}] <elapsed>"
        rejected = "src/b.sql:1: [FreeTDS][SQL Server]boom"
        self.assertEqual(f"\r0/3 [{'.' * 30}] <elapsed>\r{done}\r{rejected.ljust(len(done) - 3)}\r\n"
                         f"\r{done}\r\n{summary(3, 1, 1, remaining=1)}\r\n", screen)
        self.assertEqual((1, ""), self.velmar(error="0", log="pipe.log"))
        self.assertEqual(self.log_entries("pipe.log"), self.log_entries("tty.log"))

    def test_readme_pipeline_job(self):
        with open(os.path.join(os.path.dirname(__file__), "../../README.md"), encoding="utf-8") as f:
            jobs = re.findall(r"^    - (velmar .*)$", f.read(), re.MULTILINE)
        self.assertEqual(2, len(jobs))  # one server, then the fleet
        self.assertEqual(jobs[0], jobs[1])
        self.start_server("--user", "deploy")
        self.write("procs/a.sql", "select 1")
        # Refused at the third line of its second batch, which starts on the GO line.
        self.write("procs/b.sql", "select 1\r\nGO\r\nselect 2\r\nraiserror('boom', 16, 1)\r\n"
                                  "GO\r\nselect 3\r\n")
        args = [os.path.expandvars(a) for a in shlex.split(
            jobs[0].replace("$DB_SERVER", self.server).replace("$DB_NAME", "Sales"))]
        # The job's password comes from its masked variable.
        self.assertEqual((1, ""), self.run_raw(*args[1:], env={"VELMAR_PASSWORD": "secret"}))
        self.assertEqual(((2, 1, 0, 0), [("a.sql", None, None, None),
                                         ("b.sql", "failure", "[FreeTDS][SQL Server]boom", 4)]),
                         self.report("procs", name="velmar-junit.xml", user="deploy"))
        self.assertEqual(("b.sql", "[FreeTDS][SQL Server]boom"), self.log_entries("velmar.log")[2])


LONG = "waitfor delay '00:00:10'\r\n"
FIVE = {**{f"src/{i}.sql": f"select {i}\r\n" for i in (1, 2, 4, 5)},
        "src/3.sql": "create procedure p as select 1\r\nGO\r\n" + LONG}


class Interruption(VelmarTestCase):
    def test_a_signal_stops_the_run_cleanly(self):
        """During the third script's long batch, it is cancelled; between scripts (while the log,
        a pipe, holds back the second one's line), the third is not started."""
        base = self.dir
        for sig, between in (signal.SIGTERM, False), (signal.SIGINT, False), (signal.SIGHUP, True):
            with self.subTest(sig.name):
                self.dir = os.path.join(base, sig.name)
                os.makedirs(self.dir)
                self.start_server()
                # Long enough for the pipe to be let go before its line is written.
                files = {**FIVE, **({"src/2.sql": "waitfor delay '00:00:01'\r\n"} if between
                                    else {})}
                for name, content in files.items():
                    self.write(name, content)
                self.piped = b""
                if between:
                    os.mkfifo(self.path("run.log"))
                status, err = self.velmar(report="report.xml",
                                          during=lambda: self.signal_run(sig, between))
                self.assertEqual((-sig, ""), (status, err))
                self.assertLess(time.monotonic() - self.signalled, 2)
                if between:
                    self.write("read.log", self.piped)
                stopped = f"Chargement interrompu (signal {sig.name}) : le lot en cours a été annulé."
                played = [("1.sql", OK), ("2.sql", OK)] + ([] if between else [("3.sql", stopped)])
                left = 5 - len(played)
                self.assertEqual([self.header(), *played, summary(5, 2, 3 - left, remaining=left)],
                                 self.log_entries("read.log" if between else "run.log"))
                # The cancelled batch starts on the script's third line.
                cases = [(n, None, None, None) if o == OK else (n, "failure", o, 3)
                         for n, o in played]
                cases += [(f"{i}.sql", "skipped", INTERRUPTED_NOT_PLAYED, None)
                          for i in range(6 - left, 6)]
                self.assertEqual(((5, 3 - left, left, 0), cases), self.report())
                # The interrupted script's state is not read: the connection closes.
                sent = [QI, "select 1\r\n", files["src/2.sql"]]
                sent += [] if between else ["create procedure p as select 1\r\n", "\r\n" + LONG]
                self.assertEqual(sent, self.batches())
                self.assertEqual(3, [e["text"] for e in self.journal("batch")].count(STATE))
                self.assertEqual(0 if between else 1, len(self.journal("attention")))

    def signal_run(self, sig, between):
        if between:
            self.read_pipe(lambda: b"1.sql\t" in self.piped)
            # The connection's two batches, then a batch and the state read for each script.
            self.wait_until(lambda: len(self.journal("batch")) == 6)
            time.sleep(0.1)
        else:
            self.wait_until(lambda: LONG in "".join(self.batches()))
        self.process.send_signal(sig)
        self.signalled = time.monotonic()
        if between:
            time.sleep(0.2)  # for the watcher to take it while the line waits
            self.read_pipe(lambda: self.process.poll() is not None)

    def read_pipe(self, until):
        """Reads the log's pipe until `until()` holds, holding it open so no write waits."""
        fd = os.open(self.path("run.log"), os.O_RDONLY | os.O_NONBLOCK)
        try:
            while (chunk := self.read_some(fd)) or not until():
                self.piped += chunk
                time.sleep(0 if chunk else 0.01)
        finally:
            os.close(fd)

    @staticmethod
    def read_some(fd):
        with contextlib.suppress(BlockingIOError):
            return os.read(fd, 65536)
        return b""

    def test_batch_time_limit(self):
        """-T 1 ends a 2 s batch and the connection serves the next script; -T 0 lets it run."""
        self.write("src/w.sql", "waitfor delay '00:00:02'\r\n")
        self.write("src/x.sql", "select 1\r\n")
        for limit, shown, outcome in ("1", "1 s", "[FreeTDS][SQL Server]Timeout expired"), \
                                     ("0", "aucun", OK):
            with self.subTest(limit):
                log = f"{limit}.log"
                self.assertEqual(int(outcome != OK), self.velmar(log=log, extra=("-T", limit))[0])
                self.assertEqual([self.header(time_limit=shown), ("w.sql", outcome), ("x.sql", OK),
                                  summary(2, 1 + int(outcome == OK), int(outcome != OK))],
                                 self.log_entries(log))


if __name__ == "__main__":
    unittest.main()
