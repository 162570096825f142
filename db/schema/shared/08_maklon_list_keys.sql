SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The toll lists read one branch's documents of one period: a branch's own
-- dispatches by CabangAsal, the unit's dispatches and receipts to a branch by
-- CabangTujuan, each within a range of dates. With 30 branches on the shared
-- database the lists would otherwise walk every document of the year.
ALTER TABLE tr_jualmaklon_m ADD INDEX IF NOT EXISTS ix_tr_jualmaklon_m_asal (CabangAsal, TglJualMaklon);
ALTER TABLE tr_jualmaklon_m ADD INDEX IF NOT EXISTS ix_tr_jualmaklon_m_tujuan (CabangTujuan, TglJualMaklon);
ALTER TABLE tr_belimaklon_m ADD INDEX IF NOT EXISTS ix_tr_belimaklon_m_tujuan (CabangTujuan, TglBeliMaklon);
