SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Posting dates of the demo branch (Proses > Posting Semua Transaksi): an
-- active row that closes the years before the demo's documents, and an
-- inactive one of yesterday, which closes nothing and shows coloured in the
-- list. A second load adds neither again.
INSERT INTO tm_posting (TglPosting, Keterangan, Aktif, TglBuat)
SELECT v.t, v.k, v.a, NOW()
FROM (
            SELECT MAKEDATE(YEAR(CURDATE()) - 5, 1) - INTERVAL 1 DAY AS t, 'Tutup buku lama' AS k, 'Ya' AS a
  UNION ALL SELECT CURDATE() - INTERVAL 1 DAY, 'Tutup harian (dibatalkan)', 'Tidak'
) v
WHERE NOT EXISTS (SELECT 1 FROM tm_posting p WHERE p.Keterangan = v.k);
