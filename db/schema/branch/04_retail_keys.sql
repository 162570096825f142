SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- A sale and its lines are found by number through unique indexes. The
-- server takes a plain index on NoJualR for the cash desk's "... where
-- NoJualR=... and TransRetail=..." statements, and under repeatable read a
-- change through a plain index locks the gap after the sale as well: while
-- one desk changed the sale it had just saved, every other desk's new sale
-- waited for it. Through a unique index the change locks its own rows only.
-- The indexes serve the searches by number alone as before.
ALTER TABLE tr_jualr_m
  ADD UNIQUE INDEX IF NOT EXISTS ux_tr_jualr_m_no (NoJualR, TransRetail),
  DROP INDEX IF EXISTS ix_tr_jualr_m_no;

ALTER TABLE tr_jualr_d
  ADD UNIQUE INDEX IF NOT EXISTS ux_tr_jualr_d_no (NoJualR, TransRetail, ItemJual),
  DROP INDEX IF EXISTS ix_tr_jualr_d_no;
