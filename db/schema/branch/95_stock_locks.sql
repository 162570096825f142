SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- The stock routines' locks (stk_SlotKunci, routines/branch/32_stock_position.sql):
-- slot 0 is the branch's queue run, slots 1..1024 the documents, each
-- document on the slot its kind and number hash to. A session holds a slot
-- by locking its row (SELECT ... FOR UPDATE) until its transaction ends,
-- which every server and every node of a cluster keeps one at a time; the
-- server's named locks (GET_LOCK) are not shared between a cluster's nodes
-- and do not keep out a second session on a cluster node at all. Two
-- documents on one slot only wait for each other. The rows exist before
-- anyone locks them: a slot created on first use would lock the gap where it
-- goes, and two sessions creating the same one would deadlock.
CREATE TABLE IF NOT EXISTS tb_kunci_stock (
  Slot  SMALLINT UNSIGNED NOT NULL,
  PRIMARY KEY (Slot)
) ENGINE=InnoDB;

-- A reload of a branch adds nothing and locks no slot (a session may be
-- holding one meanwhile): the count is a plain read.
SET @stk_slot = (SELECT COUNT(*) FROM tb_kunci_stock);
INSERT IGNORE INTO tb_kunci_stock (Slot)
SELECT seq FROM seq_0_to_1024 WHERE @stk_slot < 1025;
SET @stk_slot = NULL;
