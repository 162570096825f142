SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- A queue row whose stock effect the branch could not apply is set aside
-- rather than retried every run: TglTunda is when, AlasanTunda the server's
-- message. It stays unprocessed (TglProses NULL) until a user applies it
-- again or a later row of the same document is applied; the runs take only
-- rows that are neither processed nor set aside.
ALTER TABLE tb_antrian_stock
  ADD COLUMN IF NOT EXISTS TglTunda DATETIME NULL AFTER TglProses,
  ADD COLUMN IF NOT EXISTS AlasanTunda VARCHAR(512) NULL AFTER TglTunda;
-- The runs read the rows still waiting, the list and the notification the
-- rows set aside: both a range of this key.
ALTER TABLE tb_antrian_stock ADD INDEX IF NOT EXISTS ix_tb_antrian_stock_tunda (DatabaseName, TglProses, TglTunda);
-- the narrower key this replaces
ALTER TABLE tb_antrian_stock DROP INDEX IF EXISTS ix_tb_antrian_stock_db;
