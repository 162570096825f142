SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- The lock of the automatic-journal rebuild ("Update Auto Jurnal",
-- jrn_KunciBangunUlang, routines/branch/55_journals_rebuild.sql): one run on
-- a branch at a time. A run holds the one row (SELECT ... FOR UPDATE) until
-- its transaction ends, which a cluster node keeps one at a time as one
-- server does; the server's named locks (GET_LOCK) are not shared between a
-- cluster's nodes and do not keep out a second session on a cluster node.
CREATE TABLE IF NOT EXISTS tb_kunci_jurnal (
  Kunci TINYINT UNSIGNED NOT NULL,
  PRIMARY KEY (Kunci)
) ENGINE=InnoDB;

-- A reload adds nothing and locks nothing (a run may hold the row
-- meanwhile): the count is a plain read.
SET @jrn_kunci = (SELECT COUNT(*) FROM tb_kunci_jurnal);
INSERT IGNORE INTO tb_kunci_jurnal (Kunci) SELECT 0 FROM DUAL WHERE @jrn_kunci = 0;
SET @jrn_kunci = NULL;
