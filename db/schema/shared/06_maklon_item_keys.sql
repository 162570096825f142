SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The stock card reads the toll lines of one item (dispatches, receipts and
-- returns): an index by item keeps that read from scanning every line.
ALTER TABLE tr_jualmaklon_d ADD INDEX IF NOT EXISTS ix_tr_jualmaklon_d_brg (KodeBrg);
ALTER TABLE tr_belimaklon_d ADD INDEX IF NOT EXISTS ix_tr_belimaklon_d_brg (KodeBrg);
ALTER TABLE tr_returmaklon_d ADD INDEX IF NOT EXISTS ix_tr_returmaklon_d_brg (KodeBrg);
